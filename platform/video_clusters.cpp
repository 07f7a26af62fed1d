// The clusters of the code point plane (see bios.h): several code points shown
// in one cell. Kept apart from the plane itself so that the terminal output
// can read them wherever it is built.
#include "platform/bios.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Clusters are few (the distinct marked characters on screen in a run), so
// they are kept for the whole run and found again by their code points.
struct ClusterStore {
    std::vector<std::u32string> clusters;
    std::map<std::u32string, std::uint32_t> values;
};
ClusterStore clusterStore;
constexpr std::size_t MaxClusters = 65536;

} // namespace

std::uint32_t BiosStoreCluster(const std::uint32_t* codePoints, std::uint32_t count)
{
    if (count == 0) return 0;
    if (count == 1) return codePoints[0];
    std::u32string key(codePoints, codePoints + count);
    auto found = clusterStore.values.find(key);
    if (found != clusterStore.values.end()) return found->second;
    if (clusterStore.clusters.size() == MaxClusters) return codePoints[0];
    const auto value = static_cast<std::uint32_t>(VideoClusterBase + clusterStore.clusters.size());
    clusterStore.clusters.push_back(key);
    clusterStore.values.emplace(std::move(key), value);
    return value;
}

std::u32string_view VideoClusterOf(std::uint32_t value)
{
    const std::size_t index = value - VideoClusterBase;
    if (value < VideoClusterBase || index >= clusterStore.clusters.size()) return {};
    return clusterStore.clusters[index];
}
