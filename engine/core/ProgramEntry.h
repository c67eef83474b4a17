#pragma once
// The process entry's work around the program's main function.

// The program's main function: it creates the application, initialises it and runs
// the main loop while the application's running flag is set.
using AppMainFunction = void (*)();

// Installs the keyboard hook for the whole run, calls appMain, removes the hook.
// Returns the process's exit code, 0.
int RunProgram(AppMainFunction appMain);
