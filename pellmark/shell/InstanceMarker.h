#pragma once
// The main program's single-instance marker, "PellOpen", taken before the
// main window starts.

class InstanceLock;

// Tries to take the marker. When its file cannot be opened the program
// cannot tell whether another copy runs: the treasurer is told why, the log
// gets the same, and the result is false (the program ends). Otherwise true:
// the marker is held now, or is held by another copy, which the main
// window's start-up reports as "Pellmark already open".
bool usrInstanceMarkerUsable(InstanceLock& lock);
