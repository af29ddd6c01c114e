/*
 * Checks that a trace of one run through a layered network reports the same numbers as the network
 * itself. Each test gets a fresh 6-7-2 network from the fixture and hands it to `NetworkTrace::of`
 * with a weight array and inputs. The tests compare the trace with a real `feedForward`, check how
 * the flat weights are cut into a block per neuron, and check that tracing leaves the network's
 * weight pointer and stored outputs alone. The trace lists its layers from input to output, while
 * the network keeps its output layer first, so hidden values sit at index 0 in one and 1 in the
 * other.
 */
#include "brain/NetworkTrace.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int inputCount = 6;
constexpr int hiddenCount = 7;
constexpr int outputCount = 2;
// Each neuron has a bias and one weight per input: 7 × (6 + 1) + 2 × (7 + 1) = 49 + 16 = 65.
constexpr std::size_t weightTotal = 65;

// Stricter than ==, which would accept 0.0 for −0.0.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The ladybugs' network, as the shared one every ladybug is run through.
class NetworkTraceTest : public testing::Test {
protected:
    NetworkTraceTest() { shared.addLayer(hiddenCount); }

    NeuralNet shared{inputCount, outputCount};
};

TEST_F(NetworkTraceTest, GivesTheSharedNetworksOutputsAndHiddenValuesBitForBit)
{
    std::mt19937 draw(7);
    // Genes are tenths from −10 to 9.9; inputs are receptor shares from 0 to 1, often exactly 0.
    std::uniform_int_distribution<int> tenth(-100, 99);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (int round = 0; round < 2000; ++round) {
        std::vector<double> weights(weightTotal);
        // Every seventh round draws from −20 to 20 instead, with values that are not round tenths.
        for (double& w : weights)
            w = round % 7 == 0 ? share(draw) * 40.0 - 20.0 : tenth(draw) / 10.0;
        std::array<double, inputCount> inputs{};
        for (double& in : inputs)
            in = draw() % 3 == 0 ? 0.0 : share(draw);

        // Traced before the network is pointed at this round's weights, so the trace has to use
        // the array it is passed.
        const NetworkTrace trace = NetworkTrace::of(shared, weights.data(), inputs.data());
        shared.weights = weights.data();
        const double* outputs = shared.feedForward(inputs.data());

        ASSERT_EQ(trace.layers.size(), 2u);
        ASSERT_EQ(trace.layers[1].outputs.size(), static_cast<std::size_t>(outputCount));
        for (int m = 0; m < outputCount; ++m)
            ASSERT_TRUE(sameBits(trace.layers[1].outputs[m], outputs[m])) << "round " << round << ", output " << m;
        ASSERT_EQ(trace.layers[0].outputs.size(), static_cast<std::size_t>(hiddenCount));
        for (int j = 0; j < hiddenCount; ++j)
            ASSERT_TRUE(sameBits(trace.layers[0].outputs[j], shared.layers[1].outputs[j]))
                << "round " << round << ", hidden neuron " << j;
        ASSERT_EQ(trace.inputs, std::vector<double>(inputs.begin(), inputs.end()));
    }
}

TEST_F(NetworkTraceTest, SplitsTheWeightsIntoBlocksInTheOrderTheNetworkReadsThem)
{
    std::vector<double> weights(weightTotal);
    // Each weight equals its own index, so a block's values show which positions it was read from.
    for (std::size_t i = 0; i < weightTotal; ++i)
        weights[i] = static_cast<double>(i);
    const std::array<double, inputCount> inputs{};
    const NetworkTrace trace = NetworkTrace::of(shared, weights.data(), inputs.data());

    ASSERT_EQ(trace.layers.size(), 2u);
    const NetworkTrace::Layer& hidden = trace.layers[0];
    const NetworkTrace::Layer& output = trace.layers[1];
    EXPECT_EQ(hidden.inputsPerNeuron, inputCount);
    EXPECT_EQ(output.inputsPerNeuron, hiddenCount);
    ASSERT_EQ(hidden.weights.size(), static_cast<std::size_t>(hiddenCount));
    ASSERT_EQ(output.weights.size(), static_cast<std::size_t>(outputCount));
    // Hidden neuron j: bias 7j, then its six input weights; output neuron m: bias 49 + 8m.
    EXPECT_EQ(hidden.weights[0], (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(hidden.weights[6], (std::vector<double>{42, 43, 44, 45, 46, 47, 48}));
    EXPECT_EQ(output.weights[0], (std::vector<double>{49, 50, 51, 52, 53, 54, 55, 56}));
    EXPECT_EQ(output.weights[1], (std::vector<double>{57, 58, 59, 60, 61, 62, 63, 64}));
}

TEST_F(NetworkTraceTest, LeavesTheSharedNetworkAsItWas)
{
    std::vector<double> first(weightTotal, 0.3);
    std::vector<double> second(weightTotal, -0.7);
    const std::array<double, inputCount> inputs{0.25, 0.75, 0.0, 0.0, 0.5, 0.5};
    shared.weights = first.data();
    const double* outputs = shared.feedForward(inputs.data());
    // Copied because `outputs` points into the network's own array, which another run would
    // overwrite.
    const std::array<double, outputCount> before{outputs[0], outputs[1]};
    std::array<double, hiddenCount> hiddenBefore{};
    for (int j = 0; j < hiddenCount; ++j)
        hiddenBefore[j] = shared.layers[1].outputs[j];

    const NetworkTrace trace = NetworkTrace::of(shared, second.data(), inputs.data());

    // Proves the second weights give another result (about 0.23 against 0.86); otherwise the
    // equalities below could hold even if the trace had overwritten the network.
    EXPECT_NE(trace.layers[1].outputs[0], before[0]);
    EXPECT_EQ(shared.weights, first.data());
    EXPECT_EQ(outputs[0], before[0]);
    EXPECT_EQ(outputs[1], before[1]);
    for (int j = 0; j < hiddenCount; ++j)
        EXPECT_EQ(shared.layers[1].outputs[j], hiddenBefore[j]) << "hidden neuron " << j;
}

} // namespace
