/*
 * Checks that the actor registry hands out ids from a counter that removal does not turn back,
 * destroys what it removes, finds actors by id or pointer, and updates them in ascending id order.
 * The fixture adds actors that record their updates and destruction in a shared log, and keeps raw
 * pointers to compare with the registry's answers. The last test expects null from an empty
 * texture registry.
 */
#include "actors/ActorRegistry.hpp"
#include "ui/TextureRegistry.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An actor that writes what happens to it into a shared log.
class RecordingActor : public Actor {
public:
    RecordingActor(std::string name, std::vector<std::string>& log)
        : name(std::move(name))
        , log(log)
    {
    }
    ~RecordingActor() override { log.push_back("destroy " + name); }

    void update(float seconds) override { log.push_back("update " + name + " " + std::to_string(seconds)); }

    std::string name;
    std::vector<std::string>& log;
};

class ActorRegistryTest : public ::testing::Test {
protected:
    ActorId addNamed(const std::string& name)
    {
        auto actor = std::make_unique<RecordingActor>(name, log);
        // The pointer must be taken before the move below empties the unique_ptr. Index and id
        // agree because each add appends one pointer and takes one id; after a remove, that
        // pointer dangles.
        actorsByName.push_back(actor.get());
        return registry.add(std::move(actor));
    }

    // Declared before the registry so that it is destroyed after it: actors write to the log from
    // their destructors.
    std::vector<std::string> log;
    std::vector<RecordingActor*> actorsByName;
    ActorRegistry registry;
};

} // namespace

TEST_F(ActorRegistryTest, HandsOutIdsInCreationOrderAndNeverReusesOne)
{
    EXPECT_EQ(addNamed("a"), 0u);
    EXPECT_EQ(addNamed("b"), 1u);
    EXPECT_EQ(addNamed("c"), 2u);

    ASSERT_TRUE(registry.remove(1));
    // Two actors are left here, so an id taken from the count would be 2 and clash with "c".
    EXPECT_EQ(addNamed("d"), 3u);
    EXPECT_EQ(registry.find(1), nullptr);
    EXPECT_EQ(registry.find(3), actorsByName[3]);
    EXPECT_EQ(registry.nextId, 4u);
}

TEST_F(ActorRegistryTest, RemoveDestroysTheActorAndForgetsIt)
{
    addNamed("a");
    addNamed("b");
    log.clear();

    EXPECT_TRUE(registry.remove(0));
    EXPECT_EQ(log, std::vector<std::string>{"destroy a"});
    EXPECT_EQ(registry.find(0), nullptr);
    EXPECT_EQ(registry.entries.size(), 1u);
    EXPECT_FALSE(registry.remove(0)) << "a second remove of the same id";
}

TEST_F(ActorRegistryTest, RemoveOfAnUnknownIdChangesNothing)
{
    addNamed("a");
    addNamed("b");
    log.clear();

    EXPECT_FALSE(registry.remove(2));
    EXPECT_FALSE(registry.remove(77));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(registry.entries.size(), 2u);
    EXPECT_EQ(registry.nextId, 2u);
    EXPECT_EQ(registry.find(0), actorsByName[0]);
    EXPECT_EQ(registry.find(1), actorsByName[1]);
}

TEST_F(ActorRegistryTest, FindAndIdOfAnswerRegisteredActors)
{
    EXPECT_EQ(registry.find(0), nullptr) << "empty registry";
    addNamed("a");
    addNamed("b");
    addNamed("c");
    // From here on an actor's place among those left differs from its id: "b" comes first but
    // keeps id 1.
    registry.remove(0);

    EXPECT_EQ(registry.find(0), nullptr);
    EXPECT_EQ(registry.find(3), nullptr) << "an id not yet handed out";
    EXPECT_EQ(registry.find(2), actorsByName[2]);
    EXPECT_EQ(registry.idOf(actorsByName[1]), 1u);
    EXPECT_EQ(registry.idOf(actorsByName[2]), 2u);
}

TEST_F(ActorRegistryTest, UpdateAllUpdatesEveryActorInAscendingIdOrder)
{
    addNamed("a");
    addNamed("b");
    addNamed("c");
    // Hidden actors must be updated too.
    actorsByName[0]->visible = false;
    actorsByName[2]->visible = false;
    log.clear();

    registry.updateAll(0.25f);
    // Formatted as the actor formats it, so the texts match exactly.
    const std::string seconds = std::to_string(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"update a " + seconds, "update b " + seconds,
                                             "update c " + seconds}));
}

TEST(TextureRegistry, GetOfAnUnknownIdIsNull)
{
    // Loading needs a display; the lookup of an unknown id does not.
    const TextureRegistry textures;
    EXPECT_EQ(textures.get(0), nullptr);
    EXPECT_EQ(textures.get(5), nullptr);
    EXPECT_EQ(textures.nextId, 0u);
}
