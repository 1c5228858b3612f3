#include "settings/CDisplayAccessorFactory.h"

#include "settings/CSingleModeAccessor.h"

CDisplayAccessor* CDisplayAccessorFactory::CreateAccessor() { return new CSingleModeAccessor(); }
