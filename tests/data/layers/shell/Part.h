/*
 * Names Model ahead, although shell/Model.h includes this header in turn.
 */
#pragma once

struct Model;

struct Part {};

void usePart(Model& model);
