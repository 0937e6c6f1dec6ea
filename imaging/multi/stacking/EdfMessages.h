// EdfMessages.h - the message a failed focus-stacking file job shows.
#pragma once

#include <cstdint>
#include <string>

// The text for a job's error code, naming the file where the code concerns one.
std::string EdfFailureMessage(int32_t code, const std::string& file);
