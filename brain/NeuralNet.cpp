#include "brain/NeuralNet.hpp"

#include <cassert>
#include <cstddef>

NeuralNet::NeuralNet(int networkInputs, int outputCount)
    : inputCount(networkInputs)
{
    layers.emplace_back(outputCount);
    // The input array is only known when the network runs; feedForward wires it.
    layers.back().wire(inputCount, nullptr);
}

void NeuralNet::addLayer(int neuronCount)
{
    // Growing the vector may move the layers, but never their output arrays, so the wiring
    // between the older layers stays valid.
    layers.emplace_back(neuronCount);
    layers.back().wire(inputCount, nullptr);
    NeuronLayer& reader = layers[layers.size() - 2];
    reader.wire(neuronCount, layers.back().outputs.get());
}

int NeuralNet::weightCount() const
{
    int count = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const bool readsNetworkInputs = i + 1 == layers.size();
        const int inputsPerNeuron = readsNetworkInputs ? inputCount : layers[i].inputsPerNeuron;
        count += static_cast<int>(layers[i].neurons.size()) * (inputsPerNeuron + 1);
    }
    return count;
}

const double* NeuralNet::feedForward(const double* inputs, Activation activation)
{
    assert(weights != nullptr && !layers.empty());
    // Rewired on every call: each ladybug may hand over its own input array.
    layers.back().wire(inputCount, inputs);

    std::size_t offset = 0;
    for (std::size_t i = layers.size(); i-- > 0;) {
        NeuronLayer& layer = layers[i];
        layer.evaluate(weights + offset, activation);
        offset += layer.neurons.size() * (static_cast<std::size_t>(layer.inputsPerNeuron) + 1);
    }
    return layers.front().outputs.get();
}
