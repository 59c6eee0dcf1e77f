// Ombrel: the designer's start-up and shut-down. A host calls
// OmbrelInitialize once its QApplication exists and before it uses the
// designer (RunEditor calls it too); calling it again does nothing.
#pragma once

// Registers the report library's classes and the nine designable classes
// (so that report text can name them), makes the artwork available and
// records the program's folder in sBaseDirectory.
void OmbrelInitialize();
// Clears what the start-up recorded; a later OmbrelInitialize starts again.
void OmbrelFinalize();
