/*
 * Sums the weighted inputs without the bias, which NeuronLayer::evaluate adds.
 */
#include "brain/Neuron.hpp"

double Neuron::weightedSum(const double* weights) const
{
    double sum = 0.0;
    for (int k = 0; k < inputCount; ++k)
        sum += weights[k] * inputs[k];
    return sum;
}
