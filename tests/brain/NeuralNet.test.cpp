#include "brain/NeuralNet.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int inputCount = 6;
constexpr int hiddenCount = 7;
constexpr int outputCount = 2;
constexpr int weightTotal = 65;
// Weight indices of the ladybugs' network: hidden neuron j's block starts at 7j, output neuron
// m's block at 49 + 8m; each block is the bias followed by one weight per input.
constexpr int hiddenBlock = inputCount + 1;
constexpr int outputStart = hiddenCount * hiddenBlock;

// Weights with no pattern the network could happen to match, all different from 0.
std::vector<double> variedWeights(int salt)
{
    std::vector<double> weights(weightTotal);
    for (int i = 0; i < weightTotal; ++i)
        weights[i] = ((i * 37 + salt * 11) % 41 - 20) / 10.0 + 0.05;
    return weights;
}

// The ladybugs' network: 6 inputs, 7 hidden neurons, 2 outputs.
class LadybugNet : public ::testing::Test {
protected:
    LadybugNet()
    {
        net.addLayer(hiddenCount);
    }

    std::array<double, outputCount> run(const std::vector<double>& weights, const double* in)
    {
        net.weights = weights.data();
        const double* out = net.feedForward(in);
        return {out[0], out[1]};
    }

    double hidden(int j) const { return net.layers[1].outputs[j]; }

    NeuralNet net{inputCount, outputCount};
    std::array<double, inputCount> inputs{0.9, -0.4, 0.25, 1.0, -1.0, 0.6};
};

} // namespace

TEST_F(LadybugNet, HasTheShapeAndWiringOfTheLadybugBrain)
{
    EXPECT_EQ(net.weightCount(), weightTotal);
    ASSERT_EQ(net.layers.size(), 2u);
    const NeuronLayer& output = net.layers[0];
    const NeuronLayer& hiddenLayer = net.layers[1];
    EXPECT_EQ(output.neurons.size(), 2u);
    EXPECT_EQ(output.inputsPerNeuron, hiddenCount);
    EXPECT_EQ(hiddenLayer.neurons.size(), 7u);
    EXPECT_EQ(hiddenLayer.inputsPerNeuron, inputCount);
    for (const Neuron& neuron : output.neurons) {
        EXPECT_EQ(neuron.inputCount, hiddenCount);
        EXPECT_EQ(neuron.inputs, hiddenLayer.outputs.get());
    }
}

TEST_F(LadybugNet, GivesTheValuesWorkedByHandFromTheWeightLayout)
{
    // Hidden neuron j: bias j − 3 (weight 7j) and weight 1 on input j mod 6 (weight 7j + 1 + j mod 6),
    // so on the inputs below its activation is j − 3 + input[j mod 6]: −3 + 1 = −2, −2 − 1 = −3,
    // −1 + 2 = 1, 0 − 2 = −2, 1 + 0 = 1, 2 + 3 = 5, 3 + 1 = 4.
    std::vector<double> weights(weightTotal, 0.0);
    for (int j = 0; j < hiddenCount; ++j) {
        weights[hiddenBlock * j] = j - 3.0;
        weights[hiddenBlock * j + 1 + j % inputCount] = 1.0;
    }
    // Output 0: bias −1 (weight 49) and 2 on hidden neuron 2 (weight 52); output 1: bias 0,
    // −1 on hidden neuron 5 and 1 on hidden neuron 6 (weights 63 and 64).
    weights[49] = -1.0;
    weights[52] = 2.0;
    weights[63] = -1.0;
    weights[64] = 1.0;
    const std::array<double, inputCount> in{1.0, -1.0, 2.0, -2.0, 0.0, 3.0};

    const auto out = run(weights, in.data());

    // 1 / (1 + 2.71828^(−a)) with 2.71828² = 7.389046, 2.71828³ = 20.085496, 2.71828^−1 =
    // 0.367880, 2.71828^−4 = 0.018316, 2.71828^−5 = 0.006738.
    const double a2 = 1.0 / (1.0 + 7.389046);   // 0.1192031
    const double a3 = 1.0 / (1.0 + 20.085496);  // 0.0474260
    const std::array<double, hiddenCount> expectedHidden{a2, a3, 0.7310584, a2, 0.7310584, 0.9933071, 0.9820137};
    for (int j = 0; j < hiddenCount; ++j)
        EXPECT_NEAR(hidden(j), expectedHidden[j], 1e-7) << "hidden neuron " << j;
    // Output 0: −1 + 2 × 0.7310584 = 0.4621169, 2.71828^−0.4621169 = 0.6299489, 1 / 1.6299489 =
    // 0.6135162. Output 1: 0.9820137 − 0.9933071 = −0.0112934, 2.71828^0.0112934 = 1.0113574,
    // 1 / 2.0113574 = 0.4971767.
    EXPECT_NEAR(out[0], 0.6135162, 1e-7);
    EXPECT_NEAR(out[1], 0.4971767, 1e-7);
}

TEST_F(LadybugNet, AllZeroWeightsGiveOneHalfEverywhere)
{
    const std::vector<double> zero(weightTotal, 0.0);
    const std::array<double, inputCount> large{50.0, -80.0, 3.0, 1e6, -1e6, 7.5};
    const auto out = run(zero, large.data());
    EXPECT_EQ(out[0], 0.5);
    EXPECT_EQ(out[1], 0.5);
    for (int j = 0; j < hiddenCount; ++j)
        EXPECT_EQ(hidden(j), 0.5) << "hidden neuron " << j;
}

TEST_F(LadybugNet, ZeroInputsLeaveEachHiddenNeuronItsBias)
{
    std::vector<double> weights = variedWeights(5);
    for (int j = 0; j < hiddenCount; ++j)
        weights[hiddenBlock * j] = -3.0 + j;
    const std::array<double, inputCount> zero{};
    run(weights, zero.data());
    // 1 / (1 + 2.71828^(3 − j)): 2.71828³ = 20.085496, 2.71828² = 7.389046, 2.71828 and their
    // inverses. With e they would differ from the seventh digit: 0.0474258732 for −3.
    const std::array<double, hiddenCount> expected{0.0474259643, 0.1192030633, 0.2689415536, 0.5,
                                                   0.7310584464, 0.8807969367, 0.9525740357};
    for (int j = 0; j < hiddenCount; ++j)
        EXPECT_NEAR(hidden(j), expected[j], 1e-10) << "hidden neuron " << j;
}

// Each case sets up weights that give one neuron a net input of exactly 1.
struct UnitActivation {
    const char* name;
    int biasIndex;
    double bias;
    int weightIndex;
    double weight;
    double input0;
    bool outputNeuron;
};

void PrintTo(const UnitActivation& c, std::ostream* os)
{
    *os << c.name;
}

class LogisticBase : public LadybugNet, public ::testing::WithParamInterface<UnitActivation> {};

TEST_P(LogisticBase, UsesTheFiveDecimalBaseNotE)
{
    const UnitActivation& c = GetParam();
    std::vector<double> weights(weightTotal, 0.0);
    weights[c.biasIndex] = c.bias;
    weights[c.weightIndex] = c.weight;
    std::array<double, inputCount> in{};
    in[0] = c.input0;

    const auto out = run(weights, in.data());
    const double result = c.outputNeuron ? out[0] : hidden(0);

    const double withBase = 1.0 / (1.0 + 1.0 / 2.71828);
    const double withE = 1.0 / (1.0 + std::exp(-1.0));
    EXPECT_NEAR(result, withBase, 1e-15);
    // The two differ by about 1.3e-7, in the seventh significant digit.
    EXPECT_GT(std::abs(withBase - withE), 1e-7);
    EXPECT_GT(std::abs(result - withE), 1e-7);
}

INSTANTIATE_TEST_SUITE_P(NeuralNet, LogisticBase,
    ::testing::Values(
        // Hidden neuron 0: the bias alone.
        UnitActivation{"HiddenBias", 0, 1.0, 1, 0.0, 0.0, false},
        // Hidden neuron 0: 0.25 on input 0 of 4.
        UnitActivation{"HiddenInput", 0, 0.0, 1, 0.25, 4.0, false},
        // Output neuron 0: 2 on hidden neuron 0, which gives 0.5 with zero weights.
        UnitActivation{"OutputFromHidden", outputStart, 0.0, outputStart + 1, 2.0, 0.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LadybugNet, Weight49IsTheBiasOfOutput0Only)
{
    std::vector<double> weights = variedWeights(1);
    const auto before = run(weights, inputs.data());
    std::array<double, hiddenCount> hiddenBefore{};
    for (int j = 0; j < hiddenCount; ++j)
        hiddenBefore[j] = hidden(j);

    weights[49] += 1.5;
    const auto after = run(weights, inputs.data());
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    for (int j = 0; j < hiddenCount; ++j)
        EXPECT_EQ(hidden(j), hiddenBefore[j]) << "hidden neuron " << j;
}

// Weight 7 is the bias of hidden neuron 1, whose output reaches output 0 through weight 51 and
// output 1 through weight 59.
struct HiddenLink {
    double weight51;
    double weight59;
    bool output0Moves;
    bool output1Moves;
};

void PrintTo(const HiddenLink& c, std::ostream* os)
{
    *os << "weight 51 " << c.weight51 << ", weight 59 " << c.weight59;
}

class HiddenBiasReach : public LadybugNet, public ::testing::WithParamInterface<HiddenLink> {};

TEST_P(HiddenBiasReach, MovesTheOutputsItIsConnectedTo)
{
    const HiddenLink& c = GetParam();
    std::vector<double> weights = variedWeights(2);
    weights[51] = c.weight51;
    weights[59] = c.weight59;
    const auto before = run(weights, inputs.data());
    weights[7] += 2.0;
    const auto after = run(weights, inputs.data());
    EXPECT_EQ(after[0] != before[0], c.output0Moves);
    EXPECT_EQ(after[1] != before[1], c.output1Moves);
}

INSTANTIATE_TEST_SUITE_P(NeuralNet, HiddenBiasReach,
    ::testing::Values(HiddenLink{1.5, -0.7, true, true}, HiddenLink{0.0, -0.7, false, true},
        HiddenLink{1.5, 0.0, true, false}, HiddenLink{0.0, 0.0, false, false}));

TEST_F(LadybugNet, RunsDependOnlyOnTheirOwnWeightsAndInputs)
{
    const std::vector<double> mine = variedWeights(4);
    const std::vector<double> another = variedWeights(9);
    const auto first = run(mine, inputs.data());
    const auto other = run(another, inputs.data());
    ASSERT_NE(other, first);
    const auto again = run(mine, inputs.data());
    EXPECT_EQ(again, first);
    EXPECT_EQ(run(mine, inputs.data()), first);
}

TEST_F(LadybugNet, EachRunReadsTheInputArrayItIsGiven)
{
    const std::vector<double> weights = variedWeights(6);
    std::array<double, inputCount> a{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    std::array<double, inputCount> b{-0.6, 0.5, -0.4, 0.3, -0.2, 0.1};

    const auto fromA = run(weights, a.data());
    const auto fromB = run(weights, b.data());
    ASSERT_NE(fromB, fromA);
    for (const Neuron& neuron : net.layers[1].neurons)
        EXPECT_EQ(neuron.inputs, b.data());
    EXPECT_EQ(run(weights, a.data()), fromA);

    // The array is read at the call, not copied when first seen.
    a = b;
    EXPECT_EQ(run(weights, a.data()), fromB);
}

TEST_F(LadybugNet, ReturnsTheOutputLayersArray)
{
    const std::vector<double> weights = variedWeights(7);
    net.weights = weights.data();
    EXPECT_EQ(net.feedForward(inputs.data()), net.layers[0].outputs.get());
}

// Weight counts of other shapes: the input-side layer counts the network's inputs.
struct Shape {
    int inputs;
    int outputs;
    std::vector<int> addedLayers;
    int weightCount;
};

void PrintTo(const Shape& c, std::ostream* os)
{
    *os << c.inputs << " in, " << c.outputs << " out";
    for (std::size_t i = 0; i < c.addedLayers.size(); ++i)
        *os << (i == 0 ? ", added " : " ") << c.addedLayers[i];
}

class NetShape : public ::testing::TestWithParam<Shape> {};

TEST_P(NetShape, CountsBiasAndInputWeightsOfEveryLayer)
{
    const Shape& s = GetParam();
    NeuralNet net(s.inputs, s.outputs);
    for (int n : s.addedLayers)
        net.addLayer(n);
    EXPECT_EQ(net.weightCount(), s.weightCount);
}

INSTANTIATE_TEST_SUITE_P(NeuralNet, NetShape,
    ::testing::Values(Shape{3, 1, {}, 4}, Shape{3, 1, {2}, 2 * 4 + 1 * 3},
        Shape{3, 1, {2, 5}, 5 * 4 + 2 * 6 + 1 * 3}));

TEST(NeuralNetLayers, WiringSurvivesTheLayerVectorGrowing)
{
    NeuralNet net(3, 2);
    std::vector<const double*> outputArrays{net.layers[0].outputs.get()};
    // Enough layers for the vector to reallocate several times.
    for (int n = 4; n < 24; ++n) {
        net.addLayer(n);
        outputArrays.push_back(net.layers.back().outputs.get());
    }

    ASSERT_EQ(net.layers.size(), outputArrays.size());
    for (std::size_t i = 0; i < net.layers.size(); ++i) {
        EXPECT_EQ(net.layers[i].outputs.get(), outputArrays[i]) << "layer " << i;
        if (i + 1 < net.layers.size()) {
            const NeuronLayer& source = net.layers[i + 1];
            EXPECT_EQ(net.layers[i].inputsPerNeuron, static_cast<int>(source.neurons.size()));
            for (const Neuron& neuron : net.layers[i].neurons) {
                EXPECT_EQ(neuron.inputs, source.outputs.get()) << "layer " << i;
                EXPECT_EQ(neuron.inputCount, static_cast<int>(source.neurons.size()));
            }
        }
    }

    // A full run touches every wiring pointer; freed arrays would show under the address sanitizer.
    std::vector<double> weights(static_cast<std::size_t>(net.weightCount()), 0.0);
    const std::array<double, 3> inputs{1.0, 2.0, 3.0};
    net.weights = weights.data();
    const double* out = net.feedForward(inputs.data());
    EXPECT_EQ(out[0], 0.5);
    EXPECT_EQ(out[1], 0.5);
}
