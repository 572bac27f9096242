// The plug-in's start-up code: hands its manager to the data layer while the
// data layer loads it.
//
// The data layer loads this library on the first use of its edge provider
// functions, holding its loading lock on this same thread. An exception must
// not leave a library's start-up code (the loader cannot pass it on), so a
// failure is written to the standard error stream; the data layer then finds
// no manager and reports that the plug-in could not be loaded.
#include <exception>
#include <iostream>

#include "EdgeProviderManager.h"

namespace {

struct InstallEdgeProviderManager {
    InstallEdgeProviderManager() {
        try {
            vela::edge_provider_plugin::EdgeProviderManager::install();
        } catch (const std::exception& failure) {
            std::cerr << "kaEdgeProvider125: the edge provider manager was not installed: " << failure.what()
                      << '\n';
        }
    }
};

const InstallEdgeProviderManager installation;

}  // namespace
