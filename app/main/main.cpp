// The quellar executable: the device runs the program's entry with the executable's own resources.
#include "app/entry.h"
#include "platform/device.h"
#include "quellar_version.h"
#include "resources/executable_resources.h"

int main(int argc, char** argv) {
  resources::install();
  return device::run(argc, argv, quellarEntry, QUELLAR_VERSION);
}
