#include "FontConfigLoader.h"

#include <fontconfig/fontconfig.h>

FontConfigLoader::FontConfigLoader()
    // FcInit loads the process-wide configuration once; Qt's font database
    // calls it again later and finds it loaded.
    : m_loaded(std::async(std::launch::async, [] { FcInit(); }).share())
{
}

FontConfigLoader::~FontConfigLoader()
{
    wait();
}

void FontConfigLoader::wait() const
{
    m_loaded.wait();
}
