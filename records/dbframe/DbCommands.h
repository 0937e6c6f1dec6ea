// DbCommands.h - the image database commands of the main frame: Connect, Disconnect, New, Drop and the
// automatic connection at start-up.
#pragma once

#include <wx/frame.h>

// Binds the commands and their enabling rules on the main frame.
void InstallDatabaseCommands(wxFrame& main);

void OnDbConnect(wxWindow* parent);
void OnDbDisconnect();
// The Disconnect command: disconnects and, when the secret store keeps the password for the automatic
// connection, asks whether to forget it.
void OnDbDisconnectCommand(wxWindow* parent);
void OnDbDrop(wxWindow* parent);
void OnDbNew(wxWindow* parent);
// Closes the database window and opens it again on the same connection.
void ReopenDbFrame();
// Reads the column model of the open connection again and opens the database window anew; a model
// that cannot be read ends the connection after its warnings.
void ReconnectDb(wxWindow* parent);
// Connects with the profile's settings and opens no frame; Connect opens it later.
void OnDbAutoConnect(wxWindow* parent);
