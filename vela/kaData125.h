// The whole public interface of the data layer.
#pragma once

#include "vela/platform/Component.h"
#include "vela/platform/DynamicLibrary.h"
#include "vela/platform/Error.h"
#include "vela/platform/Export.h"
#include "vela/platform/HostException.h"
#include "vela/platform/KaId.h"
#include "vela/platform/ProcessInit.h"
#include "vela/platform/ReferenceCounted.h"
#include "vela/platform/StackTrace.h"
#include "vela/platform/SupportComponent.h"

#include "vela/data/DataComponent.h"
#include "vela/data/DataError.h"
#include "vela/data/LogicalType.h"
#include "vela/data/Primitive.h"
