"""The demo: a generated package and simulator for tolmarin.exe, and what the
demo run, the benchmark and the end-to-end tests share about the program.

    from demo import make_demo_package, make_demo_simulator, program

make_demo_package and make_demo_simulator also run as scripts; program
puts the exe beside a generated package and reads its language files.
"""
