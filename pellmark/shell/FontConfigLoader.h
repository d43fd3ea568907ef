#pragma once
// Loads the desktop's font configuration on a worker thread.
//
// The first text any program draws makes the font library read and parse
// the desktop's whole font configuration (dozens of XML files), which takes
// longer than the rest of pellmark's start-up. Started on the program's
// first line, the loading overlaps the preparation of the application and
// the club's files instead of delaying them.
//
// Whoever draws text first must wait() before doing so: the font library
// would otherwise load a second copy of the configuration beside this one.

#include <future>
#include <thread>

class FontConfigLoader {
public:
    FontConfigLoader();
    // Waits: the loading must not outlive the program's run.
    ~FontConfigLoader();

    FontConfigLoader(const FontConfigLoader&) = delete;
    FontConfigLoader& operator=(const FontConfigLoader&) = delete;

    // Blocks until the configuration is loaded; callable from any thread.
    void wait() const;

private:
    std::shared_future<void> m_loaded;
    std::thread m_thread;
};
