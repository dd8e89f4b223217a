# znannia_subsystem(name [DEPS libs...] [UI_DEPS libs...])
#
# The library of one subsystem folder: znannia_<name> from the folder's *.cpp — plain C++ over
# platform_core and the given domain libraries, no Qt — and, when the folder has a ui/ part,
# znannia_<name>_ui from ui/*.cpp, its windows and dialogs on the drawing layer and Qt Widgets.
function(znannia_subsystem name)
  cmake_parse_arguments(arg "" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(znannia_${name} STATIC ${sources})
  target_include_directories(znannia_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(znannia_${name} PUBLIC znannia_platform_core ${arg_DEPS})

  file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  if(ui_sources)
    add_library(znannia_${name}_ui STATIC ${ui_sources})
    set_target_properties(znannia_${name}_ui PROPERTIES AUTOMOC ON)
    target_link_libraries(znannia_${name}_ui PUBLIC znannia_${name} ${arg_UI_DEPS} znannia_platform_gui Qt6::Widgets)
  endif()
endfunction()
