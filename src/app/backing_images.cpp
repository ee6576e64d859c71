#include "app/backing_images.h"

namespace kest {

void saveBackingImages() {}

}  // namespace kest
