#pragma once
// The process entry's work around the program's main function.

// The program's main function: it creates the application, initialises it and runs
// the main loop while the application's running flag is set.
using AppMainFunction = void (*)();

class Application;

// The body of the program's main function: Init(nullptr) on the new application, then
// passes of RunOnce while its running flag is set, then the application is deleted.
// A failed Init deletes it too, so its teardown closes whatever start-up had opened.
void RunApplication(Application* application);

// Installs the keyboard hook for the whole run, calls appMain, removes the hook.
// Returns the process's exit code, 0.
int RunProgram(AppMainFunction appMain);
