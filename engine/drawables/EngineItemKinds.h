#pragma once
// The engine's own item kinds, registered and removed in one call each by the
// program together with its own kinds.
void RegisterEngineItemKinds();
void UnregisterEngineItemKinds();
