// (filled in by the QAV writer)
