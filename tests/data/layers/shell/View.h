#pragma once
// Declares the model ahead without being part of it: no cycle.
struct Model;

void show(Model& model);
