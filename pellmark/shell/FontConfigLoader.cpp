#include "FontConfigLoader.h"

#include "ThreadPlacement.h"

#include <fontconfig/fontconfig.h>

#include <sched.h>

FontConfigLoader::FontConfigLoader()
{
    // FcInit loads the process-wide configuration once; Qt's font database
    // calls it again later and finds it loaded.
    std::packaged_task<void()> load([] { FcInit(); });
    m_loaded = load.get_future().share();
    m_thread = std::thread(std::move(load));
    usrKeepThreadOffProcessor(m_thread.native_handle(), sched_getcpu());
}

FontConfigLoader::~FontConfigLoader()
{
    m_thread.join();
}

void FontConfigLoader::wait() const
{
    m_loaded.wait();
}
