#pragma once
// The program's own item kinds, registered after the engine's at start-up and removed
// at shut-down.
void RegisterProgramItemKinds();
void UnregisterProgramItemKinds();
