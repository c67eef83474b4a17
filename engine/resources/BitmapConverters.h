#pragma once
// Registers the bitmap and animation converters with a resource manager: ('BMPX',
// ".bmc") and ('BMPC', ".bmc") for bitmaps, ('ANIM', ".amc") and ('ANMC', ".amc")
// for animations. The engine's start-up calls it right after making the manager.
class ResourceManager;

void RegisterBitmapConverters(ResourceManager& manager);
