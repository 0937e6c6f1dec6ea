// ModelRows.h - registers the model rows of the devices this driver ships with.
#pragma once

class ModelTable;

// Registers the rows of the devices this driver ships with (cameras and accessories).
void RegisterBuiltinModels(ModelTable& table);
