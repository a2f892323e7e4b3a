#include <ostream>
#include <vector>

#include "cli/cli_command.h"
#include "cli/image_arguments.h"
#include "cli/output_field.h"
#include "devices/camera_gphoto.h"

namespace snapkeep::cli {
namespace {

int RunCameras(CommandContext& context) {
    if (!context.arguments.empty()) {
        context.err << "snapkeep-cli cameras: takes no arguments (usage: snapkeep-cli cameras)\n";
        return 2;
    }
    std::vector<devices::CameraInfo> cameras;
    if (std::error_code error = devices::MakeCameraSystem()->Find(cameras)) {
        context.err << "snapkeep-cli cameras: cannot look for cameras: " << DescribeError(error) << "\n";
        return 1;
    }
    for (const devices::CameraInfo& camera : cameras)
        context.out << OutputField(camera.model) << "\t" << OutputField(camera.port) << "\n";
    return 0;
}

const CommandRegistration registration{{
    "cameras",
    "cameras",
    "list the cameras reached without a drive (model and port, one a line); the folder in "
    "SNAPKEEP_CAMERA_DIR is a camera too",
    RunCameras,
}};

}  // namespace
}  // namespace snapkeep::cli
