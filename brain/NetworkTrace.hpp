#pragma once

#include "brain/NeuralNet.hpp"

#include <vector>

/// What a network makes of one input vector, layer by layer: every neuron's weights and output.
/// It is worked out on a private network of the same shape, so the network it copies (and the
/// output arrays that its callers read) is left as it was.
class NetworkTrace {
public:
    /// One layer, the input side first.
    struct Layer {
        /// Values each neuron reads: the network's inputs or the layer before's outputs.
        int inputsPerNeuron = 0;
        /// Each neuron's weight block: its bias, then one weight per value it reads.
        std::vector<std::vector<double>> weights;
        std::vector<double> outputs;

        bool operator==(const Layer& other) const
        {
            return inputsPerNeuron == other.inputsPerNeuron && weights == other.weights && outputs == other.outputs;
        }
    };

    /// The network's inputs, `inputCount` of them.
    std::vector<double> inputs;
    /// The hidden layers, then the output layer.
    std::vector<Layer> layers;

    /// Runs a network shaped as `shape` with `weights` (at least `shape.weightCount()`) on
    /// `inputs` (at least `shape.inputCount`), by the network's own code, each neuron's activation
    /// being `activation` (the one the ladybugs' rules use).
    static NetworkTrace of(const NeuralNet& shape, const double* weights, const double* inputs,
        Activation activation = logistic);

    bool operator==(const NetworkTrace& other) const { return inputs == other.inputs && layers == other.layers; }
};
