#pragma once

// The board's start-up, shared by the program, its tests and its benchmarks: the application,
// then the language the window speaks.

// Initialises the application (Application->Initialize) and puts the catalogues of the
// desktop's language in use.
void StartBoard(int& argc, char** argv);
