#pragma once
// The main thread's COM apartment (single-threaded), entered when a command first needs COM: entering
// it creates the apartment's hidden window, which a run without COM work never needs at start-up.

// Enters the apartment on first use; raises when COM cannot be initialised. Every COM client of the
// program (object creation, ShellExecuteEx, Windows Installer) calls it first.
void EnterComApartment();

// Held by the process entry for the length of the run: leaves the apartment again if it was entered.
class ComApartmentScope
{
  public:
    ComApartmentScope() = default;
    ~ComApartmentScope();
    ComApartmentScope(const ComApartmentScope&) = delete;
    ComApartmentScope& operator=(const ComApartmentScope&) = delete;
};
