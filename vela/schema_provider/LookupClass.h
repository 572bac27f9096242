// Finding classes by name or number across every schema provider.
//
// A lookup by name asks the transient provider first and then every
// registered provider in the ascending order of their names; a lookup by
// number asks the provider whose schema number is in the top 4 bits (15 is
// the transient provider). Lookups that need the registered providers load
// the schema model provider plug-in on first use.
//
// A lazy lookup looks nothing up yet: it answers a handle that finds its
// class on first use, and keeps trying on every later use until a class of
// that name or number has been activated. The data specification builders
// look classes up lazily, so a specification can name a class that does not
// exist yet.
//
// Names are written with "." between scopes; "a::B" is looked up as "a.B".
#pragma once

#include "vela/platform/Export.h"
#include "vela/schema_provider/Class.h"

namespace vela {
namespace schema_provider {
class SchemaProvider;
}

namespace data {

// The class called `name`, or an empty handle when none is found. A null or
// empty name answers an empty handle and loads nothing. With `provider`, only
// that provider is asked; `lookupFlag` is handed to the providers unchanged
// (the transient provider ignores it). With `lazy`, a handle that looks the
// class up on first use. A non-lazy lookup without provider reports
// DataError::UnableToLoadStandardSchemaProvider while the schema model
// provider plug-in cannot be loaded.
VELA_API Class lookupClass(const char* name, bool lookupFlag = false,
                           schema_provider::SchemaProvider* provider = nullptr, bool lazy = false);

// The class numbered `classNumber`, or an empty handle. With `lazy`, a handle
// that looks it up on first use. The non-lazy lookup reports
// DataError::UnableToLoadStandardSchemaProvider while the schema model
// provider plug-in cannot be loaded. (Pass an unsigned number: a literal 0
// would also be a null name.)
VELA_API Class lookupClass(unsigned classNumber, bool lazy = false);

}  // namespace data
}  // namespace vela
