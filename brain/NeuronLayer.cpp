/*
 * Evaluates a layer neuron by neuron into its own output array. wire must come before evaluate, as
 * it sets both the input pointers and the block size.
 */
#include "brain/NeuronLayer.hpp"

#include "brain/Logistic.hpp"

#include <cstddef>

NeuronLayer::NeuronLayer(int neuronCount)
    : neurons(static_cast<std::size_t>(neuronCount))
    , outputs(std::make_unique<double[]>(static_cast<std::size_t>(neuronCount)))
{
}

void NeuronLayer::wire(int inputCount, const double* inputs)
{
    inputsPerNeuron = inputCount;
    for (Neuron& neuron : neurons) {
        neuron.inputCount = inputCount;
        neuron.inputs = inputs;
    }
}

const double* NeuronLayer::evaluate(const double* weights, Activation activation)
{
    const std::size_t blockSize = static_cast<std::size_t>(inputsPerNeuron) + 1;
    for (std::size_t i = 0; i < neurons.size(); ++i) {
        // Each block starts with the neuron's bias; its input weights follow.
        const double* block = weights + i * blockSize;
        // The bias is added last, as in FixedNet: another order could round differently and break
        // their bit-for-bit agreement.
        const double sum = neurons[i].weightedSum(block + 1) + block[0];
        outputs[i] = activation(sum);
    }
    return outputs.get();
}
