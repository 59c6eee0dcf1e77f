// The print command: a report file run headless into a PDF file, PNG
// images or the printer, over the data of a data module.
//
//   ombrel print REPORT [--data MODULE] [--pdf OUT.pdf | --png DIR [--dpi N]]
#pragma once

#include <string>
#include <vector>

// Args are what follows "print". Returns the exit status: 0 when the report
// printed, 1 when it printed with errors or could not print, 2 for a wrong
// command line. Messages go to standard error.
int RunPrintCommand(const std::vector<std::string>& Args);
