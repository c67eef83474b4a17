/*
 * Binds four pairs of type and extension to two functions; one function can serve both bitmap
 * types because ConvertBitmapResource looks at the type again to choose its path.
 */
#include "engine/resources/BitmapConverters.h"

#include "engine/resources/AnimationConverter.h"
#include "engine/resources/BitmapConverter.h"
#include "engine/resources/ResourceManager.h"

void RegisterBitmapConverters(ResourceManager& manager) {
    manager.RegisterConverter(FourCC("BMPX"), FourCC(".bmc"), ConvertBitmapResource);
    manager.RegisterConverter(FourCC("BMPC"), FourCC(".bmc"), ConvertBitmapResource);
    manager.RegisterConverter(FourCC("ANIM"), FourCC(".amc"), ConvertAnimationResource);
    manager.RegisterConverter(FourCC("ANMC"), FourCC(".amc"), ConvertAnimationResource);
}
