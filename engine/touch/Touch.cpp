#include "touch/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Point& location) { return createAutoreleased<Touch>(id, location); }

}  // namespace engine
