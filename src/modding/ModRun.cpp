// The run of an unpack or a pack: the export engine into the staging folder, then the commit.
#include "modding/ModRun.h"

#include "base/RuntimeError.h"

namespace gf {

ExportAllResult writeIntoTarget(ExportList& list, StagingFolder& staging, const ExportRunOptions& options,
                                const std::string& last) {
    try {
        const ExportAllResult result = runExport(list, staging.path(), options);
        if (!result.cancelled) staging.commit(last);
        return result;
    } catch (const RuntimeError& e) {
        throw RuntimeError(e.kind(), staging.shown(e.description()), e.source());
    }
}

}  // namespace gf
