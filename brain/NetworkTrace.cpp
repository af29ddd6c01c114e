/*
 * Rebuilds the given shape as a private network and runs it once, then walks the flat weight array
 * again beside the layers, copying each neuron's weights and output into vectors the trace owns.
 * The trace therefore stays valid after the network and the caller's arrays are gone.
 */
#include "brain/NetworkTrace.hpp"

#include <cstddef>
#include <utility>

NetworkTrace NetworkTrace::of(const NeuralNet& shape, const double* weights, const double* inputs,
    Activation activation)
{
    // Layers are stored output first and added on the input side.
    NeuralNet net(shape.inputCount, static_cast<int>(shape.layers.front().neurons.size()));
    for (std::size_t i = 1; i < shape.layers.size(); ++i)
        net.addLayer(static_cast<int>(shape.layers[i].neurons.size()));
    net.weights = weights;
    net.feedForward(inputs, activation);

    NetworkTrace trace;
    trace.inputs.assign(inputs, inputs + shape.inputCount);
    // The same order as feedForward reads the weights: the input side first.
    const double* block = weights;
    for (std::size_t i = net.layers.size(); i-- > 0;) {
        const NeuronLayer& source = net.layers[i];
        Layer layer;
        layer.inputsPerNeuron = source.inputsPerNeuron;
        // The extra one is the bias: with 6 inputs a block is 7 doubles, so 8 neurons move block
        // on by 56.
        const std::size_t blockSize = static_cast<std::size_t>(source.inputsPerNeuron) + 1;
        for (std::size_t n = 0; n < source.neurons.size(); ++n) {
            layer.weights.emplace_back(block, block + blockSize);
            layer.outputs.push_back(source.outputs[n]);
            block += blockSize;
        }
        trace.layers.push_back(std::move(layer));
    }
    return trace;
}
