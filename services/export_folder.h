// The folders exports are written to, as far as the next start must know
// them: a run killed while it wrote an export leaves the export's
// temporary file beside it, and the next start removes it.
#pragma once

// Keeps the folder that an export of `file` is written into (the folder of
// the file a link leads to) in QUILLET.INI, before the file is written.
// Main thread.
void noteExportFolder(const char* file);

// Start-up, once QUILLET.INI is open: removes the temporary files of
// whole-file writes whose writers are gone from the program directory and
// from the last export folder kept.
void removeExportLeftovers();
