// The precompiled headers every test executable shares are built with this file.
