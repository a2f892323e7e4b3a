#include "devices/camera_gphoto.h"

#include <gphoto2/gphoto2.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "devices/camera_error.h"

namespace snapkeep::devices {
namespace {

// Loading the driver and port lists opens every driver module through libltdl, which is not
// safe from two threads at once; the camera watcher and a transfer worker may both want them.
std::mutex& LibraryListsMutex() {
    static std::mutex mutex;
    return mutex;
}

struct ContextUnref {
    void operator()(GPContext* context) const { gp_context_unref(context); }
};
struct ListFree {
    void operator()(CameraList* list) const { gp_list_free(list); }
};
struct AbilitiesListFree {
    void operator()(CameraAbilitiesList* list) const { gp_abilities_list_free(list); }
};
struct PortInfoListFree {
    void operator()(GPPortInfoList* list) const { gp_port_info_list_free(list); }
};
struct FileUnref {
    void operator()(CameraFile* file) const { gp_file_unref(file); }
};

using Context = std::unique_ptr<GPContext, ContextUnref>;
using List = std::unique_ptr<CameraList, ListFree>;

List NewList() {
    CameraList* list = nullptr;
    gp_list_new(&list);
    return List(list);
}

std::vector<std::string> SortedNames(CameraList* list) {
    std::vector<std::string> names;
    const int count = gp_list_count(list);
    for (int index = 0; index < count; ++index) {
        const char* name = nullptr;
        if (gp_list_get_name(list, index, &name) >= GP_OK && name != nullptr)
            names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

class GphotoCamera : public Camera {
public:
    GphotoCamera(::Camera* camera, Context context) : m_camera(camera), m_context(std::move(context)) {}
    ~GphotoCamera() override {
        // Letting go of the camera closes its driver module.
        std::lock_guard lock(LibraryListsMutex());
        gp_camera_exit(m_camera, m_context.get());
        gp_camera_unref(m_camera);
    }
    GphotoCamera(const GphotoCamera&) = delete;
    GphotoCamera& operator=(const GphotoCamera&) = delete;

    std::error_code Children(const CameraItem& folder, std::vector<CameraItem>& children) override {
        children.clear();
        if (!folder.isFolder)
            return CameraError::NotAFile;
        const std::string path = folder.Path();
        List list = NewList();
        if (std::error_code error = GphotoError(
                gp_camera_folder_list_folders(m_camera, path.c_str(), list.get(), m_context.get())))
            return error;
        for (const std::string& name : SortedNames(list.get()))
            children.push_back({path, name, true});
        gp_list_reset(list.get());
        if (std::error_code error = GphotoError(
                gp_camera_folder_list_files(m_camera, path.c_str(), list.get(), m_context.get())))
            return error;
        for (const std::string& name : SortedNames(list.get()))
            children.push_back({path, name, false});
        return {};
    }

    std::error_code Properties(const CameraItem& file, CameraFileProperties& properties) override {
        properties = {};
        if (file.isFolder)
            return CameraError::NotAFile;
        CameraFileInfo info{};
        if (std::error_code error = GphotoError(
                gp_camera_file_get_info(m_camera, file.folder.c_str(), file.name.c_str(), &info, m_context.get())))
            return error;
        SplitCameraFileName(file.name, properties.name, properties.extension);
        if ((info.file.fields & GP_FILE_INFO_MTIME) != 0)
            properties.time = info.file.mtime;
        if ((info.file.fields & GP_FILE_INFO_SIZE) != 0)
            properties.size = info.file.size;
        return {};
    }

    std::error_code Fetch(const CameraItem& file, const files::ByteSink& sink) override {
        if (file.isFolder)
            return CameraError::NotAFile;
        // The library hands the bytes to the file's handler as the camera sends them, and they
        // go straight on to the sink: neither the whole photo in memory nor a copy through a file.
        StreamToSink stream{&sink, {}};
        CameraFileHandler handler{};
        handler.write = &StreamToSink::Write;
        CameraFile* cameraFile = nullptr;
        if (std::error_code error = GphotoError(gp_file_new_from_handler(&cameraFile, &handler, &stream)))
            return error;
        std::unique_ptr<CameraFile, FileUnref> owned(cameraFile);
        const std::error_code error = GphotoError(gp_camera_file_get(
            m_camera, file.folder.c_str(), file.name.c_str(), GP_FILE_TYPE_NORMAL, cameraFile, m_context.get()));
        return stream.sinkError ? stream.sinkError : error;
    }

    std::error_code Delete(const CameraItem& file) override {
        if (file.isFolder)
            return CameraError::NotAFile;
        return GphotoError(gp_camera_file_delete(m_camera, file.folder.c_str(), file.name.c_str(), m_context.get()));
    }

private:
    struct StreamToSink {
        const files::ByteSink* sink;
        std::error_code sinkError;  // the sink's own reason, which the library's result cannot carry

        static int Write(void* self, unsigned char* data, std::uint64_t* length) {
            auto* stream = static_cast<StreamToSink*>(self);
            // Some drivers read on after a failed write: the sink sees nothing more.
            if (!stream->sinkError)
                stream->sinkError = (*stream->sink)(std::string_view(reinterpret_cast<const char*>(data), *length));
            return stream->sinkError ? GP_ERROR_IO_WRITE : GP_OK;
        }
    };

    ::Camera* m_camera;
    Context m_context;
};

}  // namespace

CameraInfo DirectoryCamera(const std::string& folder) { return {kDirectoryCameraModel, "disk:" + folder}; }

std::string FolderOfDirectoryCamera(const CameraInfo& camera) {
    if (camera.model != kDirectoryCameraModel || !StartsWith(camera.port, "disk:"))
        return {};
    return camera.port.substr(5);
}

struct GphotoCameraSystem::Models {
    std::unique_ptr<CameraAbilitiesList, AbilitiesListFree> list;

    // The list, loaded when it is first asked for; the caller holds LibraryListsMutex.
    CameraAbilitiesList* Get(GPContext* context, std::error_code& error) {
        error.clear();
        if (!list) {
            CameraAbilitiesList* loading = nullptr;
            if ((error = GphotoError(gp_abilities_list_new(&loading))))
                return nullptr;
            std::unique_ptr<CameraAbilitiesList, AbilitiesListFree> owned(loading);
            if ((error = GphotoError(gp_abilities_list_load(loading, context))))
                return nullptr;
            list = std::move(owned);
        }
        return list.get();
    }
};

GphotoCameraSystem::GphotoCameraSystem(std::vector<std::string> directoryCameras)
    : m_directoryCameras(std::move(directoryCameras)), m_models(std::make_unique<Models>()) {}

GphotoCameraSystem::~GphotoCameraSystem() = default;

std::error_code GphotoCameraSystem::Find(std::vector<CameraInfo>& cameras) {
    cameras.clear();
    Context context(gp_context_new());
    List list = NewList();
    {
        std::lock_guard lock(LibraryListsMutex());
        std::error_code error;
        CameraAbilitiesList* abilities = m_models->Get(context.get(), error);
        if (error)
            return error;
        // The ports are listed anew each time: a camera may have been plugged in since.
        GPPortInfoList* ports = nullptr;
        if ((error = GphotoError(gp_port_info_list_new(&ports))))
            return error;
        const std::unique_ptr<GPPortInfoList, PortInfoListFree> portsOwner(ports);
        if ((error = GphotoError(gp_port_info_list_load(ports))))
            return error;
        if ((error = GphotoError(gp_abilities_list_detect(abilities, ports, list.get(), context.get()))))
            return error;
    }
    const int count = gp_list_count(list.get());
    for (int index = 0; index < count; ++index) {
        const char* model = nullptr;
        const char* port = nullptr;
        if (gp_list_get_name(list.get(), index, &model) < GP_OK || gp_list_get_value(list.get(), index, &port) < GP_OK)
            continue;
        if (model == nullptr || port == nullptr || StartsWith(port, "disk:"))
            continue;
        cameras.push_back({model, port});
    }
    for (const std::string& folder : m_directoryCameras)
        cameras.push_back(DirectoryCamera(folder));
    return {};
}

std::error_code GphotoCameraSystem::Open(const CameraInfo& camera, std::unique_ptr<Camera>& opened) {
    opened.reset();
    Context context(gp_context_new());
    std::lock_guard lock(LibraryListsMutex());

    std::error_code abilitiesError;
    CameraAbilitiesList* abilitiesList = m_models->Get(context.get(), abilitiesError);
    if (abilitiesError)
        return abilitiesError;
    const int model = gp_abilities_list_lookup_model(abilitiesList, camera.model.c_str());
    if (model < GP_OK)
        return CameraError::NoSuchCamera;
    CameraAbilities abilities{};
    if (std::error_code error = GphotoError(gp_abilities_list_get_abilities(abilitiesList, model, &abilities)))
        return error;

    GPPortInfoList* portList = nullptr;
    gp_port_info_list_new(&portList);
    std::unique_ptr<GPPortInfoList, PortInfoListFree> portOwner(portList);
    if (std::error_code error = GphotoError(gp_port_info_list_load(portList)))
        return error;
    const int port = gp_port_info_list_lookup_path(portList, camera.port.c_str());
    if (port < GP_OK)
        return CameraError::NoSuchCamera;
    GPPortInfo portInfo{};
    if (std::error_code error = GphotoError(gp_port_info_list_get_info(portList, port, &portInfo)))
        return error;

    ::Camera* handle = nullptr;
    if (std::error_code error = GphotoError(gp_camera_new(&handle)))
        return error;
    std::error_code error = GphotoError(gp_camera_set_abilities(handle, abilities));
    if (!error)
        error = GphotoError(gp_camera_set_port_info(handle, portInfo));
    if (!error)
        error = GphotoError(gp_camera_init(handle, context.get()));
    if (error) {
        gp_camera_unref(handle);
        return error;
    }
    opened = std::make_unique<GphotoCamera>(handle, std::move(context));
    return {};
}

std::unique_ptr<CameraSystem> MakeCameraSystem() {
    std::vector<std::string> directoryCameras;
    const char* folder = std::getenv(kCameraDirectoryVariable);
    if (folder != nullptr && *folder != '\0')
        directoryCameras.emplace_back(folder);
    return std::make_unique<GphotoCameraSystem>(std::move(directoryCameras));
}

}  // namespace snapkeep::devices
