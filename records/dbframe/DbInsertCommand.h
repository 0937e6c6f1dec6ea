// DbInsertCommand.h - Insert into Database: the values of the new record asked for, then the record
// stored with its images.
#pragma once

#include <wx/window.h>

#include <vector>

#include "records/database/DbImageFiles.h"

// Whether a connection is open, so that images can be inserted.
bool DbCanInsert();
// Asks for the values and stores the images as one new record; true when stored. Each stored image
// then carries its file id. The database window, when open, shows the record on its current page.
bool InsertIntoDatabase(std::vector<DbImageFile>& images, wxWindow* parent);
