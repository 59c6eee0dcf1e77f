// ombrel edit [FILE]: the host application's editor mode.
#pragma once

// Runs "ombrel edit [FILE]" with main's arguments; returns the exit code.
int EditCommand(int argc, char** argv);
