// ImplModels.h - registers the camera classes' factories with the model table.
#pragma once

// Gives the model table the factories of the camera classes (once; later calls do nothing).
void RegisterCameraClasses();
