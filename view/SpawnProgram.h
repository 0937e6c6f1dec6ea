// SpawnProgram.h - starting another program with its arguments, without a shell.
#pragma once

#include <string>
#include <vector>

// Starts argv[0] (looked up on PATH) with the arguments as they stand, never through a shell, and
// reaps it when it ends; false when it could not be started.
bool SpawnProgram(const std::vector<std::string>& argv);

// The program that opens a folder in the desktop's file manager ("xdg-open"); the environment
// variable VIREON_FOLDER_OPENER names another one.
std::string FolderOpenerProgram();

// The line that names a program that was not found, for the message that says nothing could be shown.
std::string ProgramNotFoundLine(const std::string& program);
