#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "track/map_code_parser.h"

namespace brindle {

class GemGenerator;
class ObjectPool;
class RabbitGenerator;
class StarGenerator;
class StartTileManager;
class TileObject;

// Turns stages into scene objects. On its first frame it builds the stage being played at once and
// the following one in the background; each stage change starts the background build of the stage
// after the new one, so the track always reaches one whole stage ahead of the runner.
//
// A background build places one object per frame (tiles, then taps, then the collectibles). Builds
// run one at a time: a build asked for while another is still reading the parser's lists waits for
// it, since a second parse would overwrite those lists.
class MapGenerator : public scene::Component {
public:
    // Set in the scene.
    StarGenerator* starGenerator = nullptr;
    RabbitGenerator* rabbitGenerator = nullptr;
    GemGenerator* gemGenerator = nullptr;
    StartTileManager* startTileManager = nullptr;
    // Where stages' map codes come from; another source serves tutorials and tests.
    using CodeSource = const std::string& (*)(int level);
    CodeSource codeSource = nullptr;  // none: MapCodeFactory::GetCode

    // The tile object placed for that tile id while it is on the track; none once the tile is gone.
    TileObject* GetTileObject(int id) const;

    // Builds a stage in the calling frame (finishing a background build first).
    void Generate(int level);
    // Parses now and places one object per frame from the next frame on.
    void GenerateAsync(int level);

    bool IsBuilding() const { return _build.active; }

protected:
    void Start() override;
    void Update() override;

private:
    struct TileEntry {
        int id;
        TileObject* tileObject;
    };
    struct Build {
        int level = 0;
        std::size_t nextTile = 0;
        std::size_t nextTap = 0;
        std::int64_t lastFrame = 0;
        bool active = false;
    };

    void EnsurePools();
    void Parse(int level);
    void BeginAsync(int level);
    // Places the background build's next object.
    void Step();
    void FinishBuild();
    void PlaceTile(Tile& tile);
    void PlaceTap(Tap& tap);
    void AddAdditionalObjects(int level, bool async);
    void Record(int id, TileObject& tileObject);
    // The tile objects of `tiles` that exist, in order, in `_lookup`.
    std::span<TileObject* const> Lookup(std::span<Tile* const> tiles);

    ObjectPool* _tilePool = nullptr;
    ObjectPool* _tapPool = nullptr;
    bool _poolsLooked = false;
    // A new run has begun: this track is on its way out and lays out no more stages.
    bool _replaced = false;
    MapCodeParser _mapCodeParser;
    // Sorted by id (ids only grow as stages are built); entries whose tile is gone are dropped when the
    // list is full instead of growing it.
    std::vector<TileEntry> _tileObjectsDictionary;
    std::vector<TileObject*> _lookup;
    Build _build;
    std::vector<int> _waitingLevels;
};

}  // namespace brindle
