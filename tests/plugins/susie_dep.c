/* A DLL that a test plug-in imports (SPI_IMPORTS_DEP), to show where the loader looks for a
 * plug-in's imports. C, as the plug-ins are. */
__declspec(dllexport) const char* VelmoraTestDepText(void) { return "Velmora imported text"; }
