#pragma once
// DLL redirection: a "<program>.local" folder or file beside the program makes Windows load DLLs from
// it, whatever path the program asks for, and into an elevated copy too. The program refuses to run
// beside one.

// True when such a folder or file exists.
bool DllRedirectionPresent();

// Tells the user why setup does not run, in the user's language.
void ShowDllRedirectionRefusal();
