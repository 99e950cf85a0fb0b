#pragma once

// The board's start-up, shared by the program, its tests and its benchmarks: the application,
// its settings, then the language the window speaks.

// Initialises the application (Application->Initialize), reads the settings and puts the
// catalogues of the language chosen there (by default the desktop's) in use.
void StartBoard(int& argc, char** argv);
