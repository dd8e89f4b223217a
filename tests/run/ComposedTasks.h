#pragma once
// The tasks the run tests compose their tests from: a choice task, the capital of Ukraine typed
// in, and iron and copper matched with gold as the extra item.
#include "content/TestComposer.h"
#include "platform/Cp1251.h"

#include <string>
#include <utility>
#include <vector>

namespace znannia::test {

inline ComposedTask composedChoice(TaskFormat format, std::vector<std::string> options,
                                   std::vector<int> correct) {
    ComposedTask t;
    t.format = format;
    t.question = utf8ToCp1251("Оберіть");
    t.options = std::move(options);
    t.correct = std::move(correct);
    return t;
}

/// One field "Місто" accepting "Київ": 1 point.
inline ComposedTask capitalEntry() {
    ComposedTask entry;
    entry.format = TaskFormat::DirectEntry;
    entry.question = utf8ToCp1251("Столиця України");
    entry.options = {utf8ToCp1251("Місто")};
    entry.accepted = {{utf8ToCp1251("Київ")}};
    return entry;
}

/// Fe and Cu with iron and copper, gold the extra right item: 2 points.
inline ComposedTask ironAndCopperMatching() {
    ComposedTask matching;
    matching.format = TaskFormat::Matching;
    matching.question = "M";
    matching.options = {"Fe", "Cu"};
    matching.matches = {utf8ToCp1251("залізо"), utf8ToCp1251("мідь")};
    matching.extraRightItem = utf8ToCp1251("золото");
    return matching;
}

} // namespace znannia::test
