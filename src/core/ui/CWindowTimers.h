#pragma once
// The numbered timers a window's logic asks for, run on its widget's Qt
// timers; the logic's numbers are its own, Qt's are given out by Qt.
#include <QObject>
#include <map>
#include <optional>

class CWindowTimers {
public:
    explicit CWindowTimers(QObject& owner) : m_owner(owner) {}
    ~CWindowTimers() { StopAll(); }
    CWindowTimers(const CWindowTimers&) = delete;
    CWindowTimers& operator=(const CWindowTimers&) = delete;

    // Starting a running timer starts it again with the new period.
    void Start(unsigned id, unsigned milliseconds) {
        Stop(id);
        m_timers[id] = m_owner.startTimer(int(milliseconds));
    }
    void Stop(unsigned id) {
        const auto found = m_timers.find(id);
        if (found == m_timers.end()) return;
        m_owner.killTimer(found->second);
        m_timers.erase(found);
    }
    void StopAll() {
        for (const auto& [id, qtId] : m_timers) m_owner.killTimer(qtId);
        m_timers.clear();
    }
    bool IsRunning(unsigned id) const { return m_timers.count(id) != 0; }
    // The logic's number of the Qt timer that fired, if it is one of these.
    std::optional<unsigned> Find(int qtTimerId) const {
        for (const auto& [id, qtId] : m_timers)
            if (qtId == qtTimerId) return id;
        return std::nullopt;
    }

private:
    QObject& m_owner;
    std::map<unsigned, int> m_timers;
};
